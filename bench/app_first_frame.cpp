// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the startup benchmark runs it: the same start, and an end once the map's first
// frame is on the screen.
#include "PremiereImage.h"

#include <QWidget>
#include <app/cartilo/Lancement.h>
#include <commun/RapportErreur.h>

int main(int argc, char* argv[])
{
    TApplicationQuorvel application(argc, argv);
    QuitterApresPremiereImage(application, [](const QWidget& peint) {
        return peint.objectName() == QLatin1String("QuorPlan1");
    });
    return LancerCartilo(application);
}
