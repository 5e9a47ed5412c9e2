// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierIni.h"

// Keeps the path it is given, answers a text lookup with the caller's default, and stores no text.
TFichierIni::TFichierIni(const QString& chemin) : m_chemin(chemin) {}

QString TFichierIni::lireTexte(const QString&, const QString&, const QString& defaut) const
{
    return defaut;
}

void TFichierIni::ecrireTexte(const QString&, const QString&, const QString&) {}
