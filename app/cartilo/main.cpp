// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lancement.h"
#include "RapportErreur.h"

int main(int argc, char* argv[])
{
    TApplicationQuorvel application(argc, argv);
    return LancerCartilo(application);
}
