// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Merging two pupils of the class table into one code: the pupil kept and the one merged into
// it, then a question naming what will change; only a «Oui» merges, through the store.

#include <QDialog>
#include <QList>
#include <bilan/model/IdentiteEleve.h>
#include <commun/BoiteMessage.h>
#include <memory>

namespace Ui {
class DialogueFusion;
}

class TDialogueFusion : public QDialog
{
    Q_OBJECT

public:
    // `eleves` in the order shown; `garde` and `fusionne` are the codes chosen at first (the
    // current pupil and the other selected one), empty for none. `message` asks the
    // confirmation (replaced by tests).
    TDialogueFusion(const QString& dossier, const QList<TEleveIdentifie>& eleves,
                    const QString& garde, const QString& fusionne, TFonctionMessage message,
                    QWidget* parent = nullptr);
    ~TDialogueFusion() override;

public Q_SLOTS:
    void fusionner();

private:
    QString codeChoisi(bool garde) const;

    std::unique_ptr<Ui::DialogueFusion> ui;
    QString m_dossier;
    TFonctionMessage m_message;
};
