// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pupils in the archive of the scores folder, and bringing one back into the class after a
// question naming that pupil.

#include <QDialog>
#include <QList>
#include <commun/BoiteMessage.h>
#include <memory>
#include <scores/store/ArchivesEleves.h>

namespace Ui {
class DialogueArchives;
}

class TDialogueArchives : public QDialog
{
    Q_OBJECT

public:
    // `message` asks the confirmation (replaced by tests).
    TDialogueArchives(const QString& dossier, TFonctionMessage message, QWidget* parent = nullptr);
    ~TDialogueArchives() override;

    // Whether a pupil came back: the class must be read again.
    bool aRetabli() const { return m_retabli; }

public Q_SLOTS:
    void retablir();

private:
    void remplir();

    std::unique_ptr<Ui::DialogueArchives> ui;
    QString m_dossier;
    TFonctionMessage m_message;
    QList<TEleveArchive> m_archives;
    bool m_retabli = false;
};
