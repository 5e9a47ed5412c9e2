// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The run journal of a pupil: a text file CODE.jnl beside the score file CODE.sco, which only this
// program family's new tools read. The score file stays exactly as it is; the journal keeps one
// line per recorded run, with the details that a score line has no room for.
//
// Format (UTF-8, ';' between fields, '\n' after each line). The first line is EnTeteJournal,
// written when the file is created; then one line per run:
//   horodatage  local date and time, 2026-12-24T16:40:00 (no zone)
//   programme   CARTILO
//   theme       the theme of the score line: CARTI2, CARTI2Lu
//   mode        marquer or lire
//   niveau      the level (1 to 4; 0 and other 16-bit values when given so on the command line)
//   score       0 to 100
// then for each of the five questions:
//   qN_cible    the target as "x y", C-locale numbers: 2.5 -6
//   qN_essais   the number of answers judged (an empty typed answer is none)
//   qN_passee   1 when the question was skipped, else 0
//   qN_erreurs  the short codes of the kinds of error of the wrong answers, in order, joined
//               with '|' (inversion|signe_y); empty when there was none. The kinds are
//               inversion, signe_x, signe_y, deux_signes, axe, demi, unite, origine,
//               une_coordonnee, autre and ecriture (exercise/rules/GenreErreur.h); a reader
//               keeps a code it does not know, which a newer version may write.
// The four fields of a question not reached are empty.

#include "CodesEleves.h"
#include "Enregistrements.h"
#include "EtatFichier.h"
#include "Horodatage.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

inline constexpr char EnTeteJournal[] =
    "horodatage;programme;theme;mode;niveau;score;"
    "q1_cible;q1_essais;q1_passee;q1_erreurs;q2_cible;q2_essais;q2_passee;q2_erreurs;"
    "q3_cible;q3_essais;q3_passee;q3_erreurs;q4_cible;q4_essais;q4_passee;q4_erreurs;"
    "q5_cible;q5_essais;q5_passee;q5_erreurs";

inline constexpr int NbQuestionsJournal = 5;
inline constexpr char ProgrammeJournal[] = "CARTILO";

// One question of a run, as far as the pupil got.
struct TQuestionJournal
{
    double cibleX = 0.0;
    double cibleY = 0.0;
    int essais = 0;
    bool passee = false;
    // Short codes of the kinds of error, one per wrong answer.
    QStringList erreurs;

    bool operator==(const TQuestionJournal& autre) const;
};

// One recorded run.
struct TLigneJournal
{
    // Local time, to the second. Read back, it carries the offset from UTC it had then
    // (Qt::OffsetFromUTC): the same instant and the same date and time as the local time.
    QDateTime horodatage;
    QString programme = QLatin1String(ProgrammeJournal);
    QString theme;
    bool lecture = false;
    int niveau = 0;
    int score = 0;
    // The questions reached, first to last; at most NbQuestionsJournal.
    QList<TQuestionJournal> questions;

    bool operator==(const TLigneJournal& autre) const;
};

// The line's text, without its end of line. The line must be valid (see AnalyserLigneJournal):
// AjouterAuJournal refuses one that would not read back.
QString FormaterLigneJournal(const TLigneJournal& ligne);

// Reads one line (without its end of line; a final '\r' is allowed). A damaged line gives nothing
// and, in `raison`, a short French reason; it never throws.
std::optional<TLigneJournal> AnalyserLigneJournal(QStringView texte, QString* raison = nullptr);

// The journal of the pupil whose score file is in `dossier`, whatever the case of its name, or
// empty when the pupil has no journal yet.
QString CheminJournal(const QString& dossier, const QString& code);
// The journal beside the score file `fichierScores` (a path found by EntreeEleve) of `code`, by
// name alone, without listing the folder: the score file's own spelling, the usual ones, then the
// code capitalised («Dupont.jnl», «Dupont.JNL»); empty when none is a regular file.
QString JournalParSonNom(const QString& fichierScores, const QString& code);

// A line longer than this is damaged (a run takes a few hundred bytes): readers keep no more of
// a line than this in memory, and AjouterAuJournal refuses to write one.
inline constexpr qsizetype LongueurMaxLigneJournal = qsizetype(1024) * 1024;
// Readers read a journal this many bytes at a time, whatever its size; a line may run across
// two blocks.
inline constexpr qsizetype TailleBlocJournal = qsizetype(256) * 1024;

// Appends one line to the pupil's journal, creating it with its header beside the pupil's score
// file. Returns false, writing nothing, when the pupil has no score file that this account may
// write (a classmate's file in a shared folder). A new journal gets the mode its folder decides
// for pupil files (ModeSelonDossier). Throws ErreurFichier
// when the journal cannot be written: a link or anything but a regular file, a folder that
// refuses it, a full disk, a lock that another program keeps. The line is added at the end under
// an exclusive lock, after a line left unfinished if need be, and lands whole or not at all: a
// write that fails part-way (a full disk) is cut back to the size the file had.
bool AjouterAuJournal(const QString& dossier, const QString& code, const TLigneJournal& ligne);

// What recording a run reached in the pupil's files.
struct TEnregistrementPartie
{
    bool scoreEnregistre = false;
    bool journalEcrit = false;
};

// Records a run in one visit of the pupil's files: the score line as EnregistrerNote does (the
// same arguments), then `journal`'s line as AjouterAuJournal does, while the score file is still
// locked. Errors of the score line throw ErreurFichier. A journal that cannot be written leaves
// the score line as it is: journalEcrit is false, and `erreurJournal`, when given, says why.
TEnregistrementPartie EnregistrerNoteEtJournal(const QString& dossier, const QString& code,
                                               TLigneScore& ligne, quint16 note, TFicheEleve& fiche,
                                               const TLigneJournal& journal,
                                               QString* erreurJournal = nullptr);

// A line that could not be read, with where it is.
struct TLigneAbimee
{
    // From 1, the header being line 1.
    qint64 numero = 0;
    QString raison;
};

// The damaged lines a reading names one by one; beyond, it only counts them.
inline constexpr qsizetype AbimeesGardees = 100;

// What reading a journal gave.
struct TLectureJournal
{
    enum class TEtat
    {
        Lu,
        Absent,
        // Not a regular file, or it could not be read: see raison.
        Illisible,
    };

    TEtat etat = TEtat::Absent;
    QString raison;
    QList<TLigneJournal> lignes;
    // The first AbimeesGardees lines that could not be read, in file order.
    QList<TLigneAbimee> abimees;
    // Every line that could not be read, named in `abimees` or not.
    qint64 nbAbimees = 0;
    // The file as the reading saw it under the lock; unknown when it was not read.
    TEtatFichier etatFichier;
};

// Reads a journal file of any size, a block at a time under a shared lock: the runs in file
// order, and the lines that could not be read. A link, a folder or a FIFO is Illisible and is not
// opened as a file; so is a file whose reading fails part-way. Never throws. It keeps every run
// with its questions: a reader of journals it does not know the size of uses ParcourirJournal.
TLectureJournal LireJournal(const QString& chemin);

// A run as a summary of the journal needs it: a line read by the same rules as
// AnalyserLigneJournal, every field checked, without building its questions. The texts are views
// of the file's bytes, valid only during the call that gives them.
struct TSeanceJournal
{
    // The local time, with its offset from UTC, as TLigneJournal::horodatage has it.
    THorodatage horodatage;
    QByteArrayView programme;
    QByteArrayView theme;
    bool lecture = false;
    int niveau = 0;
    int score = 0;
    // Each question's codes of kinds of error as the file joins them (inversion|signe_y); empty
    // for a question without error or not reached.
    std::array<QByteArrayView, NbQuestionsJournal> erreurs;
    // Where each field of `erreurs` has a '|', bit i for its byte i, so that a summary counts its
    // codes without looking for their ends; 0 for a field longer than BarresErreursMax bytes.
    std::array<quint64, NbQuestionsJournal> barres{};
    // Each question's number of answers; 0 for a question not reached.
    std::array<int, NbQuestionsJournal> essais{};
};

// The longest field of errors whose '|' TSeanceJournal::barres gives.
inline constexpr qsizetype BarresErreursMax = 63;
// A field of errors of TSeanceJournal starts at least this far into its line, past the date and
// time and its ';': a reader may read this many bytes of the line back from any of its bytes.
inline constexpr qsizetype OctetsAvantErreurs = 20;

// Reads one line (without its end of line; a final '\r' is allowed) into `seance` by the rules of
// AnalyserLigneJournal, in one pass over its bytes: how ParcourirJournal reads each line. False,
// without a reason, for a damaged line. The views of `seance` point into `texte`.
bool ResumerLigneJournal(QByteArrayView texte, TSeanceJournal& seance);

// Reads a journal as LireJournal does, the same state, reasons and damaged lines, but gives each
// run to `parSeance` in file order in place of keeping it: `lignes` stays empty, and the memory
// it takes does not grow with the journal. When the reading fails part-way, `parSeance` has had
// the runs before the failure.
TLectureJournal ParcourirJournal(const QString& chemin,
                                 const std::function<void(const TSeanceJournal&)>& parSeance);
