// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TQuorScore: the score keeper through which an exercise window talks to the pupil register.
// It keeps the running score (Note, clamped to 0..100), names the exercise (Theme) and owns the
// pupil's values for the whole run. Each operation that needs a dialog creates it, uses it and
// destroys it:
//   Identifier        at start: asks for the pupil's code (or takes it from the command line);
//                     false means nobody is identified (the program is then asked to end when
//                     no pupil was known before);
//   AfficherScore     shows the current score beside the stored one;
//   EnregistrerScore  counts one more recording of Theme and Programme with Note as its score;
//   EnregistrerPartie records a run: its score line as EnregistrerScore does, then its line in
//                     the pupil's run journal;
//   VoirScores        shows all of the pupil's score lines.
// Errors of damaged files (ErreurFichier) and of the ini file leave these operations and go to
// the caller; errors while the pupil works in a dialog go to the application's error report.

#include "ContexteDialogues.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <scores/store/FichierJournal.h>
#include <scores/store/Registre.h>

class TQuorScore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Theme READ Theme WRITE setTheme)
    Q_PROPERTY(int Note READ Note WRITE setNote NOTIFY NoteChangee)

public:
    static constexpr int noteMin = 0;
    static constexpr int noteMax = 100;

    explicit TQuorScore(QObject* owner = nullptr);
    ~TQuorScore() override;

    // The identified pupil, as shown on screen.
    QString Nom() const { return m_nom; }
    QString Prenom() const { return m_prenom; }
    QString Classe() const { return m_classe; }

    // Only the first 8 characters of Theme and Programme reach a score line.
    QString Theme() const { return m_theme; }
    void setTheme(const QString& theme) { m_theme = theme; }
    QString Programme() const { return m_programme; }

    int Note() const { return m_note; }
    void setNote(int note);

    QString DossierScores() const { return m_registre.DossierScores; }
    // Changes the scores folder and writes it to the ini file (throws ErreurFichier if that
    // fails); nothing happens when it is the current folder.
    void setDossierScores(const QString& dossier);
    QString CodeEleve() const { return m_registre.CodeEleve; }

    bool Identifier();
    void AfficherScore();
    // False when the line could not reach the pupil's file.
    bool EnregistrerScore();
    // The score line as EnregistrerScore records it, then, once it is in the pupil's file, the
    // run's journal line under the same theme and score (`ligne` gives the rest). A journal that
    // cannot be written, or whose pupil's file has gone meanwhile, leaves the score line as it is
    // and is said in the result; errors of the score line go to the caller.
    TEnregistrementPartie EnregistrerPartie(TLigneJournal ligne);
    void VoirScores();
    // Looks the scores folder up in the ini file and writes it back there.
    void ChercherDossier();

    // The program name keying the score lines: the executable's file name without its folder,
    // cut before its first full stop, in upper case ("cartilo" and "CARTILO.EXE" give CARTILO).
    static QString NomProgramme(const QString& cheminExecutable);

    // What stops a scores folder from keeping the pupils' scores (missing, not a folder, cannot
    // be written), said for a pupil and a teacher with the folder and the ini file named;
    // nothing when it can keep them.
    static std::optional<QString> ProblemeDossierScores(const QString& dossier);

    // For tests and other hosts: how messages are shown, the arguments that may name the pupil
    // (without the program) and how the program is asked to end.
    void setFonctionMessage(TFonctionMessage message) { m_message = std::move(message); }
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    void setTerminer(std::function<void()> terminer) { m_terminer = std::move(terminer); }

Q_SIGNALS:
    void NoteChangee(int note);

private:
    TContexteDialogues contexte();
    bool IdentifierEleve();

    QString m_nom;
    QString m_prenom;
    QString m_classe;
    QString m_theme;
    QString m_programme;
    int m_note = 0;
    bool m_premierAppel = true;

    TRegistre m_registre;
    TFonctionMessage m_message;
    QStringList m_arguments;
    std::function<void()> m_terminer;
};
