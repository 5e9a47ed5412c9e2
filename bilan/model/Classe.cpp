// SPDX-License-Identifier: GPL-3.0-or-later
#include "Classe.h"

#include <scores/store/FichierJournal.h>

int IndexThemeCartilo(QByteArrayView theme, QByteArrayView programme)
{
    // Cartilo's score lines carry the program name of its journal lines.
    return programme == QByteArrayView(ProgrammeJournal) ? IndexThemeCartilo(theme) : -1;
}

std::optional<double> TEleve::moyenne() const
{
    int somme = 0;
    int nombre = 0;
    for (const TCelluleTheme& cellule : themes) {
        if (!cellule.aLigne)
            continue;
        somme += cellule.dernier;
        ++nombre;
    }
    if (nombre == 0)
        return std::nullopt;
    return double(somme) / nombre;
}
