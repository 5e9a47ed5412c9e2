// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renaming a class for every pupil who has it («cm1» to «CM1»): the class chosen, the new name,
// then a question naming the pupils; only a «Oui» writes their files, through the store.

#include <QDialog>
#include <bilan/model/IdentiteEleve.h>
#include <commun/BoiteMessage.h>
#include <memory>

namespace Ui {
class DialogueClasse;
}

class TDialogueClasse : public QDialog
{
    Q_OBJECT

public:
    // `classe`: the class chosen first (the table's filter, the current pupil's).
    TDialogueClasse(const QString& dossier, QList<TEleveIdentifie> eleves, const QString& classe,
                    TFonctionMessage message, QWidget* parent = nullptr);
    ~TDialogueClasse() override;

public Q_SLOTS:
    void renommer();

private:
    void classeChoisie();

    std::unique_ptr<Ui::DialogueClasse> ui;
    QString m_dossier;
    QList<TEleveIdentifie> m_eleves;
    TFonctionMessage m_message;
};
