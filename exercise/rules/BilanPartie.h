// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the rules keep of a run beside its score, for the pupil's run journal and the coaching.

#include "GenreErreur.h"

#include <QList>

struct TBilanQuestion
{
    double cibleX = 0.0;
    double cibleY = 0.0;
    // Answers judged: clicks, or typed answers other than an empty one.
    int essais = 0;
    bool passee = false;
    // The kind of each wrong answer, in order.
    QList<TGenreErreur> erreurs;
};

struct TBilanPartie
{
    int niveau = 0;
    bool lecture = false;
    // The questions reached, first to last (the current one included).
    QList<TBilanQuestion> questions;
};
