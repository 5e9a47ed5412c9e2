// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the overview's tests write into a pupil's files and read back from a written one.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>

inline QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

inline TLigneScore ligneScore(const QByteArray& theme, quint16 essais, quint16 resultat)
{
    TLigneScore ligne;
    ligne.Theme = theme;
    ligne.Programme = QByteArray("CARTILO");
    ligne.NbEssais = essais;
    ligne.Resultat = resultat;
    return ligne;
}

// A run of five questions found at the first try.
inline TLigneJournal runJournal(const QDateTime& quand, const QString& theme, int niveau, int score)
{
    TLigneJournal ligne;
    ligne.horodatage = quand;
    ligne.theme = theme;
    ligne.niveau = niveau;
    ligne.score = score;
    for (int i = 0; i < NbQuestionsJournal; ++i)
        ligne.questions.append({double(i), 1.0, 1, false, {}});
    return ligne;
}
