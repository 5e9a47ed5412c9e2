// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContexteDialogues.h"

#include <QScreen>
#include <QWidget>

// At file scope: Q_INIT_RESOURCE declares its function in the enclosing namespace.
static int enregistrerImages()
{
    Q_INIT_RESOURCE(dialogs);
    return 0;
}

void ChargerImagesDialogues()
{
    // The pictures are linked from a static library, so they are registered by hand, once.
    static const int chargees = enregistrerImages();
    Q_UNUSED(chargees);
}

void CentrerSurEcran(QWidget* dialogue)
{
    const QPoint milieu = dialogue->screen()->availableGeometry().center();
    dialogue->move(milieu - QPoint(dialogue->width() / 2, dialogue->height() / 2));
}

void MettreChasseFixe(QWidget* controle)
{
    QFont police = controle->font();
    police.setStyleHint(QFont::TypeWriter);
    police.setFamilies(
        {police.family(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    controle->setFont(police);
}
