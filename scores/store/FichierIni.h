// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ini file read and written the way the family's programs share it: sections and keys are
// found without regard to case, values are raw text (no quoting or escaping), and a write
// changes one key's line and keeps every other line of the file as it was.

#include <QString>

class TFichierIni
{
public:
    // Values are read up to this many characters.
    static constexpr int longueurMaxValeur = 255;

    explicit TFichierIni(const QString& chemin);

    QString chemin() const { return m_chemin; }

    // The value of `cle` in `section`, or `defaut` when the file, the section or the key is
    // missing.
    QString lireTexte(const QString& section, const QString& cle, const QString& defaut) const;

    // Sets `cle` in `section`, adding either when missing. The file is replaced whole once the
    // new content is written; the folder is created when needed. Throws ErreurFichier on failure.
    void ecrireTexte(const QString& section, const QString& cle, const QString& valeur);

private:
    QString m_chemin;
};
