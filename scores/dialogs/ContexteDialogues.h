// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pupil dialogs share: the register they work on, the way they put a question to the
// pupil, and the command line that may name the pupil.

#include "Registre.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// One modal message: text, title, icon and buttons. "\n" starts a new line.
struct TMessage
{
    QString texte;
    QString titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
};

// Shows a message owned by `proprietaire` (nullptr: the application) and returns the button
// pressed. Tests replace it to read and answer the messages.
using TFonctionMessage =
    std::function<QMessageBox::StandardButton(QWidget* proprietaire, const TMessage& message)>;

// The real message box, modal, with the text shown exactly as given.
QMessageBox::StandardButton AfficherMessage(QWidget* proprietaire, const TMessage& message);

// The warning box with the title "Avertissement" and a single OK button.
TMessage Avertissement(const QString& texte);

struct TContexteDialogues
{
    TRegistre& registre;
    TFonctionMessage message;
    // The program's arguments, without the program itself.
    QStringList arguments;
};

// Makes the dialogs' pictures available; every dialog calls it before building its controls.
void ChargerImagesDialogues();

// Places a dialog about to be shown in the middle of its screen, whatever its owner's place.
void CentrerSurEcran(QWidget* dialogue);

// Keeps the control's font family but falls back on a fixed-pitch face where it is missing.
void MettreChasseFixe(QWidget* controle);
