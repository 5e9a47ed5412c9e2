// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TForm1;

// For the startup benchmark only: when CARTILO_QUITTER_APRES_PREMIERE_IMAGE is set, the program
// leaves as soon as the map's first frame has reached the screen.
void QuitterApresPremiereImageSiDemande(TForm1& fenetre);
