// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file dialogs of the programs: Qt's own, whose words Apparence puts in French, with the
// sizes and dates of their list in French too (Qt writes them in the system's locale, English on
// a machine where none is set). Each returns the path chosen, or an empty text when cancelled.

#include <QString>

class QWidget;

QString ChoisirDossierExistant(QWidget* parent, const QString& titre, const QString& depart);
QString ChoisirFichierAOuvrir(QWidget* parent, const QString& titre, const QString& depart,
                              const QString& filtre);
QString ChoisirFichierAEnregistrer(QWidget* parent, const QString& titre,
                                   const QString& proposition, const QString& filtre);
