// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The French texts of results, means and dates, the same on screen, in the CSV and on paper.

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>

struct TEleve;

QLocale LocaleBilan();

// The sign beside a result: below the pass mark or not, so that colour is never the only cue.
QString SigneResultat(int resultat);
// «✘ 52», «✔ 84»: the sign says below or above the pass mark without colour.
QString TexteResultat(int resultat);
// «abandonnée»: beside a run that stopped before its fifth question.
QString MarqueAbandon();
// The pass mark in words: «sous la barre de 76», «barre de 76», «Sous 76» (a column header) and
// the legend of the signs, «✘ sous la barre de 76 · ✔ 76 ou plus».
QString LibelleSousLaBarre();
QString LibelleBarre();
QString EnTeteSousLaBarre();
QString LegendeSignes();
// «72,5»: one decimal, with a comma.
QString TexteMoyenne(double moyenne);
// «24/12/2026 16:40».
QString TexteDateHeure(const QDateTime& date);

// Results below the pass mark: a pale red behind dark red text, readable on screen and on paper.
QColor FondSousLaBarre();
QColor TexteSousLaBarre();
// The background or foreground colour of a cell for a view's role, or nothing.
QVariant CouleurSousLaBarre(bool sousLaBarre, int role);

// Compares names the French way (accents and case second), for sorting pupils.
int ComparerNoms(const QString& a, const QString& b);
// Pupils in French name order: surname, first name, then code.
int ComparerEleves(const TEleve& a, const TEleve& b);
// Whether surname, first name or code holds `recherche`, ignoring case and accents.
bool NomContient(const TEleve& eleve, const QString& recherche);
// Lower case without accents: «Hélène» gives «helene».
QString SansAccents(const QString& texte);

// The key under which two pupils are the same person: surname, first name and class, accents,
// case and extra spaces ignored (an empty class leaves the class out).
QString CleNoms(const QString& nom, const QString& prenom, const QString& classe);
