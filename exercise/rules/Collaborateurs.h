// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three collaborators of the rules object TExercice. The main window implements them with
// adapters over its score keeper, its plane and its own controls; tests use fakes. None of them
// depends on the plane or the scores libraries.

#include "BilanPartie.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// What recording a run gave, for the final message.
struct TIssueEnregistrement
{
    bool scoreEnregistre = true;
    bool journalEcrit = true;
};

// Holds the pupil's score for the current program.
class TDetenteurScore
{
public:
    virtual ~TDetenteurScore() = default;

    virtual int Note() const = 0;
    // Keeps the value within 0..100 and does nothing when it does not change.
    virtual void SetNote(int note) = 0;
    // The program identifier of the score line ("CARTI2Lu"); longer texts are cut by the holder.
    virtual void SetTheme(const QString& theme) = 0;
    // Records the run: the score line with the current theme and note, then the run's details
    // (the pupil's run journal). Says what could not reach the pupil's files: the score line (no
    // file, a scores folder that is missing or cannot be written), or the details alone, which
    // never stop the run nor its score line.
    virtual TIssueEnregistrement EnregistrerScore(const TBilanPartie& partie) = 0;
};

// The map's conversions between world points and its pixels, exactly those of the plane.
class TConversionCarte
{
public:
    virtual ~TConversionCarte() = default;

    virtual void PointVersPixel(double x, double y, qint16& px, qint16& py) const = 0;
    virtual void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const = 0;
};

// Buttons offered by a message box.
enum class TBoutons
{
    Ok,
    OuiNon
};

// The button that closed a message box.
enum class TBoutonPresse
{
    Ok,
    Oui,
    Non
};

// What the window shows for the rules. Every message is modal: the call returns once the pupil
// has closed it. Texts are plain text (one may quote a command-line argument) and use '\n' for a
// line break.
class TAffichageExercice
{
public:
    virtual ~TAffichageExercice() = default;

    // Message box with the given text and title, no icon. With OuiNon returns Oui or Non;
    // closing the box any other way must count as Non.
    virtual TBoutonPresse AfficherBoite(const QString& texte, const QString& titre,
                                        TBoutons boutons) = 0;
    // Small notice with an OK button, titled with the executable's file name.
    virtual void AfficherAvis(const QString& texte) = 0;
    // Requests a repaint of the map, during which the answer marks are drawn from the rules'
    // state (MarqueVisible, ClicX/ClicY, CibleX/CibleY). Must not paint synchronously.
    virtual void DessinerMarques() = 0;
    // Shows the text in the coordinates panel.
    virtual void AfficherCoordonnees(const QString& texte) = 0;
    // Puts the keyboard focus in the answer box.
    virtual void ActiverReponse() = 0;
    // Empties the answer box.
    virtual void ViderReponse() = 0;
    // Asks the window to close, as its quit button does; the window's close handler then asks
    // TExercice::Quitter whether it may close.
    virtual void Fermer() = 0;
};

// A source of uniform random numbers in [0, 1).
using TGenerateurAleatoire = std::function<double()>;
