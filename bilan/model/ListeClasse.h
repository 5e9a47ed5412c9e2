// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the class lists teachers have: the primary schools' pupil-database CSV export (both
// the export with «Libellé classe» and «INE» and the one with «Classe» and «Nom d'usage»), the
// lower-secondary schools' XML export of pupils without addresses (ElevesSansAdresses.xml), and
// any spreadsheet CSV whose header names surname, first name and class. The encoding (UTF-8 with
// or without a byte order mark, ISO-8859-1, ISO-8859-15, Windows-1252) and the separator («;»,
// «,», tab) are found from the bytes. Nothing here touches a file but the list itself.

#include <QByteArray>
#include <QList>
#include <QString>

// One pupil of the list, texts as the list spells them (trimmed).
struct TEleveListe
{
    QString nom;
    QString prenom;
    QString classe;
    // The national pupil identifier, when the list gives it.
    QString ine;
    // The line of the list the pupil starts on (1 for the first line).
    int ligne = 0;
};

struct TLigneIllisible
{
    int ligne = 0;
    QString raison;
};

enum class TFormatListe
{
    Inconnu,
    BaseEleves,
    Siecle,
    Tableur,
};

struct TListeClasse
{
    TFormatListe format = TFormatListe::Inconnu;
    QList<TEleveListe> eleves;
    QList<TLigneIllisible> illisibles;
};

// The largest list read: a school's whole export is far smaller.
constexpr qsizetype tailleMaxListe = qsizetype(32) * 1024 * 1024;

// The text of a list's bytes in the encoding they appear to have.
QString DecoderTexteListe(const QByteArray& octets);

// Reads a list from its bytes; never throws. A list that is none of the known kinds gives one
// unreadable line saying why.
TListeClasse LireListeClasse(const QByteArray& octets);

// Reads the list file `chemin`; throws ErreurFichier when it cannot be read or is too large.
TListeClasse LireFichierListe(const QString& chemin);

// The French name of the format, for the preview.
QString NomFormat(TFormatListe format);
