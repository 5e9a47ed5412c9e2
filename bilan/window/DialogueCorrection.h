// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Correcting a pupil's surname, first name or class: the three texts, checked, then a question
// naming the change; only a «Oui» writes the pupil's file, through the store.

#include <QDialog>
#include <bilan/model/IdentiteEleve.h>
#include <commun/BoiteMessage.h>
#include <memory>

namespace Ui {
class DialogueCorrection;
}

class TDialogueCorrection : public QDialog
{
    Q_OBJECT

public:
    // `message` asks the confirmation (replaced by tests).
    TDialogueCorrection(const QString& dossier, const QString& code, const TIdentiteEleve& avant,
                        TFonctionMessage message, QWidget* parent = nullptr);
    ~TDialogueCorrection() override;

    TIdentiteEleve saisie() const;

public Q_SLOTS:
    void corriger();

private:
    std::unique_ptr<Ui::DialogueCorrection> ui;
    QString m_dossier;
    QString m_code;
    TIdentiteEleve m_avant;
    TFonctionMessage m_message;
};
