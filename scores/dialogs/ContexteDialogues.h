// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pupil dialogs share: the register they work on, the way they put a question to the
// pupil, and the command line that may name the pupil.

#include <QString>
#include <QStringList>
#include <commun/BoiteMessage.h>
#include <scores/store/Registre.h>

class QWidget;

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

// Gives a dialog a title bar without any button (no close box, no minimise, no maximise) under
// an X11 window manager: Qt's own hints leave every button when none is asked for.
void SansBoutonsDeTitre(QWidget* dialogue);

// Keeps the control's font family but falls back on a fixed-pitch face where it is missing.
void MettreChasseFixe(QWidget* controle);
