// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ini file read and written the way the family's programs share it: sections and keys are
// found without regard to case, values are raw bytes (no quoting or escaping), and a write
// changes one key's line and keeps every other byte of the file as it was. Texts are decoded only
// to be shown or used as a path: UTF-8 when the bytes are valid UTF-8, else Windows-1252, the
// code page of the family's Windows programs.

#include <QByteArray>
#include <QString>
#include <optional>

// A value read, and whether it came from the file of defaults.
struct TValeurIni
{
    QByteArray octets;
    bool desDefauts = false;
};

class TFichierIni
{
public:
    // The account's own "quorvel.ini" (CheminFichierIni) reads through to the system-wide file
    // (CheminFichierIniSysteme), so every setting read for the account has its shared default;
    // any other file is read alone.
    explicit TFichierIni(const QString& chemin);
    // Reads fall back on `cheminDefauts` for each key that this file leaves missing or empty;
    // that file is never written. An empty `cheminDefauts`: the file alone.
    TFichierIni(const QString& chemin, const QString& cheminDefauts);

    QString Chemin() const { return m_chemin; }
    QString CheminDefauts() const { return m_cheminDefauts; }

    // The whole value of `cle` in `section`, byte for byte, or nothing when the file, the section
    // or the key is missing (or the file cannot be read); then the file of defaults' value.
    std::optional<QByteArray> LireOctets(const QString& section, const QString& cle) const;

    // As lireOctets, saying which file the value came from.
    std::optional<TValeurIni> Chercher(const QString& section, const QString& cle) const;

    // The decoded value of `cle` in `section`, or `defaut` when it is missing.
    QString LireTexte(const QString& section, const QString& cle, const QString& defaut) const;

    // Sets `cle` in `section` to these bytes, adding either when missing. When the key already
    // holds exactly these bytes the file is not touched at all. The file is replaced whole once
    // the new content is written (in place where its folder refuses a new file, keeping its owner
    // and mode); the folder is created when needed. Throws ErreurFichier on failure.
    void EcrireOctets(const QString& section, const QString& cle, const QByteArray& valeur);

    // As ecrireOctets, with `valeur` in UTF-8, or in Windows-1252 when the file is written in it.
    void EcrireTexte(const QString& section, const QString& cle, const QString& valeur);

    // The text of an ini value: UTF-8 when valid, else Windows-1252.
    static QString Decoder(const QByteArray& octets);

private:
    QString m_chemin;
    QString m_cheminDefauts;
};

// The same ini rules over content in memory, for files that are read and written whole elsewhere:
// the value of `cle` in `section` (nothing when missing), and the content with that value set,
// every other line kept byte for byte.
std::optional<QByteArray> ValeurIniDans(const QByteArray& contenu, const QString& section,
                                        const QString& cle);
QByteArray PoserValeurIni(const QByteArray& contenu, const QString& section, const QString& cle,
                          const QByteArray& valeur);
// Whether the content has a header for `section`.
bool SectionIniPresente(const QByteArray& contenu, const QString& section);

// What can be said of an ini file before reading it: missing, readable, or why it cannot be read.
enum class TEtatFichierIni
{
    Absent,
    Lisible,
    PasUnFichier,
    Illisible,
};
TEtatFichierIni EtatFichierIni(const QString& chemin);
