// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a wrong answer got wrong, compared with its target. Used by the run journal, where each
// kind is written as its short code, and by the teacher's and the pupil's texts, which use the
// French label. No window is needed.

#include <QString>
#include <optional>

enum class TGenreErreur
{
    // The answer is the target itself.
    AucuneErreur,
    // x and y swapped.
    InversionCoordonnees,
    SigneAbscisse,
    SigneOrdonnee,
    DeuxSignes,
    // The target lies on one axis (not at the origin) and the answer on the other one.
    Axe,
    // Off by exactly 0,5 on one axis, the other right.
    DemiUnite,
    // Off by exactly 1 on one axis, the other right.
    UneUnite,
    // Both coordinates one unit further from the origin, as when counting the graduations from 1
    // instead of 0.
    Origine,
    // One coordinate right, the other off by more than one unit.
    UneCoordonnee,
    Autre,
    // Reading mode: the typed text is not a pair of numbers, so there is nothing to compare.
    Ecriture
};

// Classifies an answer against its target, both in world coordinates. Compared exactly: the
// targets are whole numbers or halves, so typed values and snapped clicks compare exactly. When
// several kinds fit, the first one of the enumeration (after AucuneErreur) wins.
TGenreErreur ClasserErreur(double cibleX, double cibleY, double reponseX, double reponseY);

// The grid step of a level's targets: 0,5 at levels 2 and 4, else 1.
double PasDuNiveau(int niveau);

// The nearest multiple of pas (halves away from zero).
double AlignerSurPas(double valeur, double pas);

// Classifies a wrong click (marking mode): the clicked world point is first snapped to the level's
// step, since a click never falls exactly on the grid. A click judged wrong that snaps onto the
// target itself only lacked precision: Autre.
TGenreErreur ClasserClic(double cibleX, double cibleY, double clicX, double clicY, int niveau);

// Classifies a wrong typed pair (reading mode). A pair equal to the target cannot be wrong: Autre.
TGenreErreur ClasserCouple(double cibleX, double cibleY, double reponseX, double reponseY);

// Stable short code for files («inversion», «signe_x», ...); never translated or changed.
QString CodeGenreErreur(TGenreErreur genre);
// The kind of a code, or nothing for an unknown code.
std::optional<TGenreErreur> GenreDepuisCode(const QString& code);
// The kind of a code read from a file: a code this version does not know (written by a newer
// one) counts as Autre.
TGenreErreur GenreLuDepuisCode(const QString& code);
// French label for teachers: «inverse abscisse et ordonnée».
QString LibelleGenreErreur(TGenreErreur genre);
