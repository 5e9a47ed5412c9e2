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

class TFichierIni
{
public:
    explicit TFichierIni(const QString& chemin);

    QString chemin() const { return m_chemin; }

    // The whole value of `cle` in `section`, byte for byte, or nothing when the file, the section
    // or the key is missing (or the file cannot be read).
    std::optional<QByteArray> lireOctets(const QString& section, const QString& cle) const;

    // The decoded value of `cle` in `section`, or `defaut` when it is missing.
    QString lireTexte(const QString& section, const QString& cle, const QString& defaut) const;

    // Sets `cle` in `section` to these bytes, adding either when missing. When the key already
    // holds exactly these bytes the file is not touched at all. The file is replaced whole once
    // the new content is written (in place where its folder refuses a new file, keeping its owner
    // and mode); the folder is created when needed. Throws ErreurFichier on failure.
    void ecrireOctets(const QString& section, const QString& cle, const QByteArray& valeur);

    // As ecrireOctets, with `valeur` in UTF-8, or in Windows-1252 when the file is written in it.
    void ecrireTexte(const QString& section, const QString& cle, const QString& valeur);

    // The text of an ini value: UTF-8 when valid, else Windows-1252.
    static QString decoder(const QByteArray& octets);

private:
    QString m_chemin;
};
