// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class's options for Cartilo on every machine that uses the scores folder: coaching, and
// the level and mode the level list offers first. Shown as the class file has them (or at their
// defaults, with the reason when the file is ignored); «Enregistrer» writes the file through
// the store.

#include <QDialog>
#include <commun/BoiteMessage.h>
#include <memory>
#include <scores/store/ReglagesClasse.h>

namespace Ui {
class DialogueReglages;
}

class TDialogueReglages : public QDialog
{
    Q_OBJECT

public:
    // `message` says why the file could not be written (replaced by tests).
    TDialogueReglages(const QString& dossier, TFonctionMessage message, QWidget* parent = nullptr);
    ~TDialogueReglages() override;

    // The options as the dialog shows them now.
    TValeursCartilo saisie() const;
    // The notice about the file found, empty when it was read or absent.
    QString avis() const;

public Q_SLOTS:
    void enregistrer();

private:
    std::unique_ptr<Ui::DialogueReglages> ui;
    QString m_dossier;
    TFonctionMessage m_message;
};
