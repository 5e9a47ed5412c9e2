// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QRect>

class TCurseurClavier;
class TExercice;
class TQuorPlan;

// What the main window draws over the map in its paint handler, from the rules' state on every
// repaint: the answer marks (the click's cross in marking mode, the target's ring and cross in
// reading mode), the right point of a coached skip with its label, and the keyboard cursor; and
// where they lie on the screen, so that the message boxes stay off them.
class TMarquesCarte
{
public:
    TMarquesCarte(const TExercice& exercice, TQuorPlan& plan) : m_exercice(exercice), m_plan(plan)
    {
    }

    // In the paint handler: the cursor's reticle, and the map's focus frame while it has the
    // focus. The pen is left as it was.
    void DessinerCurseur(const TCurseurClavier& curseur) const;
    // In the paint handler, after the cursor: the answer marks, and the right point while a
    // coached skip shows it.
    void DessinerMarques() const;
    // The marks the pupil is looking at, in screen coordinates: the target in reading mode, the
    // click's cross and the place of the target in marking mode, the right point's label.
    QList<QRect> Places() const;

private:
    void DessinerCible(double x, double y) const;
    void DessinerSolution() const;
    QFont PoliceSolution() const;
    QRect EtiquetteSolution() const;

    const TExercice& m_exercice;
    TQuorPlan& m_plan;
};
