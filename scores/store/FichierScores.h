// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The score files of the scores folder: one file per pupil, named after the pupil's code with
// the extension ".sco", holding the identity and then one line per theme and program.
//
// Every operation cuts the code to 8 characters. A code holding anything but ASCII letters and
// digits names no file, and the code finds its file whatever the case of either, also in a folder
// that may be entered but not listed. Only regular files are score files: a link, a folder, a
// FIFO, a device or a socket reads as an absent pupil and is never written or replaced. Failing
// to open a file is a normal outcome (the file counts as absent); every later failure throws
// ErreurFichier, as does a file that another program keeps locked too long. Every operation holds
// an advisory lock on the pupil's file while it works. No file stays open between calls.

#include "CodesEleves.h"
#include "Enregistrements.h"
#include "ErreurFichier.h"
#include "EtatFichier.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The path of the pupil's file with that extension (".sco", ".jnl") in `dossier`, whatever the case
// of its name, or empty when there is none or the code names no file. Only a regular file counts.
// `code` is used as given.
QString EntreeEleve(const QString& dossier, const QString& code, const QString& extension);

// Reads the identity of `code` into `fiche`; a code with a full stop reads the file of the part
// before it. An absent file empties the three texts of `fiche`.
void LireFiche(const QString& dossier, const QString& code, TFicheEleve& fiche);

// Creates the file of `code` holding `fiche` and no line, replacing any file of that pupil only
// once the new one is complete. Returns false when the file cannot be created.
bool CreerFiche(const QString& dossier, const QString& code, const TFicheEleve& fiche);

enum class TCreationFiche
{
    Creee,
    // The code already has a file, or something else has its name: nothing was written.
    Existe,
    // The folder refuses a new file, or the code names no file.
    Refusee,
};

// Creates the file of `code` holding `fiche` and no line, only where that code has no file (nor
// anything else) in any case of its name: it never replaces, opens or changes what is there.
TCreationFiche CreerFicheNeuve(const QString& dossier, const QString& code,
                               const TFicheEleve& fiche);

struct TFicheACreer
{
    QString code;
    TFicheEleve fiche;
};

// The same for many pupils at once (a class list): the folder listed once, the files made sure
// on disk together; one result per pupil, in order.
QList<TCreationFiche> CreerFichesNeuves(const QString& dossier, const QList<TFicheACreer>& fiches);

// Reads the identity of the pupil's file under its lock and hands it to `changer`, which changes
// it and says whether to write it; the identity is then rewritten in place, the score lines after
// it kept byte for byte, so a recording by another program at the same moment loses nothing. An
// absent file is left absent; the result says whether the identity was written.
bool ModifierFiche(const QString& dossier, const QString& code,
                   const std::function<bool(TFicheEleve&)>& changer);

// `ligne` comes in with its Theme and Programme and goes out with the stored counts of that pair,
// or zeros. `fiche` receives the identity of the file; it is left alone when the file is absent.
void ChercherLigne(const QString& dossier, const QString& code, TLigneScore& ligne,
                   TFicheEleve& fiche);

// Replaces the first line of the same pair, or adds `ligne` after the last whole line, over a
// final fragment of a line cut short. An absent file is left absent.
void EcrireLigne(const QString& dossier, const QString& code, const TLigneScore& ligne);

// Records one more score for the pair of `ligne` in a single step, so that two programs
// recording for the same pupil at once lose nothing: `ligne` comes in with its Theme and
// Programme and goes out with the stored count plus one (it stops at its largest value) and
// `note` as its Resultat; `fiche` receives the identity of the file. An absent file is left
// absent (and `fiche` alone); the result says whether the line was written.
bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche);
// The same, then, once the line is written and while the file is still locked, hands the file's
// path to `ensuite`, which must not throw ErreurFichier: what it writes beside the file (the run's
// journal line) is never parted from the pupil by a teacher's archive or merge, which take this
// lock first.
bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche, const std::function<void(const QString&)>& ensuite);

// The lines a reader takes at most: those of a 1 MiB file.
constexpr qsizetype maxLignesLues = (1024 * 1024 - TFicheEleve::taille) / TLigneScore::taille;

struct TLignesLues
{
    QList<TLigneScore> lignes;
    // The file holds more lines than were read.
    bool coupees = false;
};

// The first `maximum` lines of the pupil's file in file order, or nothing when the file is
// absent.
std::optional<TLignesLues> LireLignes(const QString& dossier, const QString& code,
                                      qsizetype maximum = maxLignesLues);

// What this account may do with the file of a code (cut to 8 characters, up to a full stop).
enum class TAccesFiche
{
    // No regular file has the code's name: the pupil is not registered here.
    Absente,
    // The file opens for reading and writing.
    Ouverte,
    // The file belongs to another account, which keeps it from this one (a classmate's file in
    // a drop box).
    AutreCompte,
    // The file is this account's own but cannot be opened for reading and writing.
    Protegee,
};
TAccesFiche AccesFiche(const QString& dossier, const QString& code);

// What reading a whole score file gave, damaged parts included.
struct TLectureScores
{
    enum class TEtat
    {
        Lue,
        // No regular file by that name (gone since it was listed, a link, a folder, a FIFO).
        Absente,
        // It could not be opened or read, or is too short for an identity: see raison.
        Illisible,
    };

    TEtat etat = TEtat::Absente;
    // Why the file is Illisible, a phrase of RaisonsFichier.h.
    QString raison;
    TFicheEleve fiche;
    // A length byte of the identity is above its field's room: no program of the family wrote it.
    bool identiteAbimee = false;
    // The first whole lines in file order; a length byte above its room reads as the room.
    QList<TLigneScore> lignes;
    // The positions in `lignes` of the lines with a length byte above its room.
    QList<qsizetype> abimees;
    // The bytes of a final line cut short, ignored.
    qsizetype fragment = 0;
    // The file holds more lines than were read.
    bool coupees = false;
    // The file as the reading saw it under the lock; unknown when it was not read.
    TEtatFichier etatFichier;

    // The French reasons for the damaged lines, the final fragment and the lines left unread.
    QStringList Remarques() const;
};

// Reads the score file at `chemin` (a path the caller has from a listing) under the shared lock:
// never through a link, never waiting on a FIFO, at most `maximum` lines. Never throws.
TLectureScores LireScores(const QString& chemin, qsizetype maximum = maxLignesLues);

// The codes of the score files of `dossier` (regular files only), each once, in no particular
// order.
QStringList ListerCodes(const QString& dossier);

// A pupil's score file held under its exclusive lock (lock folder, then fcntl) until destroyed,
// for the teacher's operations on several files at once (merging, archiving): whoever records
// for that pupil meanwhile waits, then finds the file as it was left.
class TFicheVerrouillee
{
public:
    // The pupil's file opened and locked, or nothing when it is absent.
    static std::unique_ptr<TFicheVerrouillee> Ouvrir(const QString& dossier, const QString& code);
    ~TFicheVerrouillee();
    TFicheVerrouillee(const TFicheVerrouillee&) = delete;
    TFicheVerrouillee& operator=(const TFicheVerrouillee&) = delete;

    const QString& Chemin() const;
    // The whole file as it is under the lock; throws ErreurFichier beyond `maximum` bytes.
    QByteArray LireOctets(qint64 maximum) const;
    // Makes `contenu` the whole file, keeping its owner and mode (see RemplacerFichier).
    void Remplacer(const QByteArray& contenu);

private:
    class TInterne;
    explicit TFicheVerrouillee(std::unique_ptr<TInterne> interne);
    std::unique_ptr<TInterne> m_interne;
};
