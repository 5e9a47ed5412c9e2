// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContexteDialogues.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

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

namespace {

// The Motif hints that X11 window managers read for a window's frame and title-bar buttons.
constexpr quint32 IndicesFonctions = 1;
constexpr quint32 IndicesDecorations = 2;
constexpr quint32 FonctionDeplacer = 4;
constexpr quint32 DecorationBord = 2;
constexpr quint32 DecorationTitre = 8;
const char NomIndicesMotif[] = "_MOTIF_WM_HINTS";

void EcrireIndicesMotif(QWidget* fenetre)
{
    // The offscreen platform answers as X11 too, without a connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 ? x11->connection() : nullptr;
    if (!connexion)
        return;
    xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, false, std::strlen(NomIndicesMotif), NomIndicesMotif),
        nullptr);
    if (!reponse)
        return;
    const xcb_atom_t atome = reponse->atom;
    std::free(reponse);
    // Flags, functions, decorations, input mode, status: moving only, a border and a title.
    const std::array<quint32, 5> indices{IndicesFonctions | IndicesDecorations, FonctionDeplacer,
                                         DecorationBord | DecorationTitre, 0, 0};
    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, xcb_window_t(fenetre->winId()), atome,
                        atome, 32, indices.size(), indices.data());
    xcb_flush(connexion);
}

// Qt writes its hints when the native window is made: they are replaced at each show, before
// the window manager sees the window. Window managers that keep their buttons whatever the hints
// (Openbox) may still minimise the dialog: it comes back at once, since the program waits on it.
class TTitreSeul : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        auto* fenetre = qobject_cast<QWidget*>(objet);
        if (!fenetre || !fenetre->isWindow())
            return false;
        if (evenement->type() == QEvent::Show)
            EcrireIndicesMotif(fenetre);
        else if (evenement->type() == QEvent::WindowStateChange && fenetre->isMinimized())
            QMetaObject::invokeMethod(
                fenetre,
                [fenetre] {
                    fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
                    fenetre->activateWindow();
                },
                Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void SansBoutonsDeTitre(QWidget* dialogue)
{
    dialogue->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             (dialogue->windowFlags() & Qt::WindowStaysOnTopHint));
    dialogue->installEventFilter(new TTitreSeul(dialogue));
}

void MettreChasseFixe(QWidget* controle)
{
    QFont police = controle->font();
    police.setStyleHint(QFont::TypeWriter);
    police.setFamilies(
        {police.family(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    controle->setFont(police);
}
