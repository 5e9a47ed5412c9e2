// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Importing a class list into the scores folder: the plan, pupil by pupil, of what would happen,
// shown before anything is written; the codes it proposes; and the creation of the new pupils'
// score files by the store. A pupil already in the folder is found by surname, first name and
// class (case, accents and stray spaces ignored, each cut as the score file cuts it), since the
// score file keeps no national identifier; two lines of the list with the same identifier, or
// the same names, are one pupil. Nothing is ever replaced or deleted.

#include "ListeClasse.h"

#include <QList>
#include <QSet>
#include <QString>

enum class TActionImport
{
    // A new pupil: a file will be created with the proposed code.
    Nouveau,
    // The pupil already has a file (its code), or is already an earlier line of the list.
    DejaLa,
    // The line cannot be read.
    Illisible,
};

struct TLigneImport
{
    TActionImport action = TActionImport::Illisible;
    int ligne = 0;
    // The texts of the list.
    QString nom;
    QString prenom;
    QString classe;
    // The texts as the score file will hold them (cut to its capacity).
    QString nomFiche;
    QString prenomFiche;
    QString classeFiche;
    QString code;
    // Why the line cannot be read.
    QString raison;

    // Whether the score file cuts one of the texts.
    bool coupe() const { return nomFiche != nom || prenomFiche != prenom || classeFiche != classe; }
};

// A pupil of the folder, as its score file names it.
struct TEleveDossier
{
    QString code;
    QString nom;
    QString prenom;
    QString classe;
};

// What the folder already holds: its pupils and every code taken (also by a journal without
// score file, or by an entry that is no regular file).
struct TContenuDossier
{
    QList<TEleveDossier> eleves;
    QSet<QString> codesPris;
};

// Reads the folder through the store; a damaged score file keeps its code taken.
TContenuDossier LireContenuDossier(const QString& dossier);

class TPlanImport
{
public:
    TPlanImport() = default;
    TPlanImport(const TListeClasse& liste, const TContenuDossier& dossier);

    const QList<TLigneImport>& lignes() const { return m_lignes; }
    TFormatListe format() const { return m_format; }
    int nombre(TActionImport action) const;

    // Why `code` cannot be given to the new pupil of line `index`, or empty when it can: 1 to 8
    // ASCII letters or digits, taken by no file of the folder nor any other pupil of the plan,
    // whatever the case.
    QString refusCode(int index, const QString& code) const;
    // Gives the new pupil of line `index` that code (upper case); false when refused.
    bool changerCode(int index, const QString& code);

private:
    bool codeLibre(const QString& code, int saufIndex) const;
    QString proposerCode(const TLigneImport& ligne) const;

    TFormatListe m_format = TFormatListe::Inconnu;
    QList<TLigneImport> m_lignes;
    QSet<QString> m_codesDossier;
};

// The longest code.
constexpr int longueurMaxCodeEleve = 8;

// The code a name suggests: its ASCII letters and digits, accents removed, upper case, at most 8.
QString RacineCode(const QString& prenom, const QString& nom);

struct TResultatImport
{
    int creees = 0;
    // The lines whose file could not be created, with the reason.
    QList<TLigneImport> echecs;
};

// Creates the files of the plan's new pupils through the store, each only where its code has no
// file yet. Throws ErreurFichier when a write fails.
TResultatImport AppliquerImport(const QString& dossier, const TPlanImport& plan);

// What the creation did, in a sentence or two for the teacher.
QString TexteResultatImport(const TResultatImport& resultat);

// The preview as lines of «;»-separated fields, a header first:
// ligne;action;nom;prenom;classe;code;remarque
QStringList LignesApercu(const TPlanImport& plan);
