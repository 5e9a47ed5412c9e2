// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TForm1;

// For the startup benchmark only: when CARTILO_QUITTER_APRES_PREMIERE_IMAGE is set, the program
// prints "premiere-image" once the map's first frame is painted, and leaves right after.
void QuitterApresPremiereImageSiDemande(TForm1& fenetre);
