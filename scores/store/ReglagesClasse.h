// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class settings file: the options a teacher sets once in cartilo-bilan for every machine
// that uses a scores folder. It is "cartilo.ini" beside the score files, in the family's ini
// style (code page 850, Windows ends of line), with a section [Cartilo] that tells it from a
// foreign file:
//
//   [Cartilo]
//   Coach=1        ; 0 or 1
//   Niveau=4       ; 1 to 4, the level list's first choice
//   Mode=marquer   ; marquer or lire
//
// It is outside input: Cartilo reads it at start without waiting for it, and a file that is
// damaged, foreign, unreadable, too large or written by an account that may not set the class's
// options is ignored as a whole, with its reason.

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr char NomReglagesClasse[] = "cartilo.ini";
// A class file is a few lines: a larger one is not read at all.
inline constexpr qint64 TailleMaxReglagesClasse = 4096;

// Cartilo's options as one source gives them: each is missing when that source leaves it unset.
struct TValeursCartilo
{
    std::optional<bool> coaching;
    // 1 to 4.
    std::optional<int> niveau;
    // Reading mode ("lire") rather than marking mode ("marquer").
    std::optional<bool> lecture;

    bool operator==(const TValeursCartilo& autre) const
    {
        return coaching == autre.coaching && niveau == autre.niveau && lecture == autre.lecture;
    }
    bool operator!=(const TValeursCartilo& autre) const { return !(*this == autre); }
};

enum class TEtatReglagesClasse
{
    Absent,
    Lu,
    // There, but not followed: see the reason.
    Ignore,
};

struct TLectureReglagesClasse
{
    TEtatReglagesClasse etat = TEtatReglagesClasse::Absent;
    // Empty unless the file was read.
    TValeursCartilo valeurs;
    // Why the file is ignored, in French, to follow «Le fichier … est ignoré : ».
    QString raison;
};

// The class file of a scores folder.
QString CheminReglagesClasse(const QString& dossierScores);

// What the content of a class file says: Lu with its values, or Ignore with the reason (no
// section [Cartilo], a byte 0, a value out of its range). Never Absent.
TLectureReglagesClasse AnalyserReglagesClasse(const QByteArray& contenu);

// The class file of `dossierScores`, read at most TailleMaxReglagesClasse bytes, never through a
// link, waiting for no other program longer than a moment. Never throws.
TLectureReglagesClasse LireReglagesClasse(const QString& dossierScores);

// The content to write for `valeurs` over a class file's `ancien` content: the three keys set in
// the section [Cartilo], every other line kept; a new file's content when `ancien` is empty.
QByteArray ContenuReglagesClasse(const QByteArray& ancien, const TValeursCartilo& valeurs);

// Writes the class file of `dossierScores` with `valeurs` (unset ones keep what the file has),
// under the file's lock, through a temporary file renamed over it, so that a reader sees the
// old file or the new one, never a torn one. A new file gets the mode its folder gives pupil
// files, readable by every account that may enter the folder. A foreign or too large file is
// left as it is. Throws ErreurFichier, with a French message, when it cannot write.
void EcrireReglagesClasse(const QString& dossierScores, const TValeursCartilo& valeurs);
