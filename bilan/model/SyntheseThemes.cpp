// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntheseThemes.h"

#include "FormatBilan.h"

// Reduces the kept results of a list of pupils to three figures per theme and shows them as a
// table with one fixed row per theme. CalculerSynthese builds the array, definir copies it into
// m_synthese, and data formats one entry of it for each cell the view asks for. The row number,
// the array position and the theme index are the same number throughout, so the labels stay right
// only while that holds. The pupil pointers are followed without a test and must not be null.
TSynthese CalculerSynthese(const QList<const TEleve*>& eleves)
{
    TSynthese synthese{};
    std::array<int, NombreThemesCartilo> sommes{};
    for (const TEleve* eleve : eleves)
        for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
            const std::optional<int> resultat = eleve->themes[theme].resultatRetenu();
            if (!resultat)
                continue;
            // A pupil without a result in the theme is skipped before this point and weighs on
            // none of the figures: results 80, 71 and none give 2 pupils, 1 below the mark and a
            // sum of 151.
            ++synthese[theme].eleves;
            sommes[theme] += *resultat;
            if (*resultat < NoteDeReussite)
                ++synthese[theme].sousLaBarre;
        }
    // The mean stays empty for a theme without results, which also avoids a division by zero. The
    // sum becomes a double before dividing: 151 over 2 gives 75.5, not 75.
    for (int theme = 0; theme < NombreThemesCartilo; ++theme)
        if (synthese[theme].eleves > 0)
            synthese[theme].moyenne = double(sommes[theme]) / synthese[theme].eleves;
    return synthese;
}

TModeleSynthese::TModeleSynthese(QObject* parent) : QAbstractTableModel(parent) {}

int TModeleSynthese::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : NombreThemesCartilo;
}

int TModeleSynthese::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleSynthese::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TSyntheseTheme& ligne = m_synthese.at(index.row());
    // Compared unrounded, so a mean of 75.5 is below a mark of 76.
    const bool moyenneSousLaBarre = ligne.moyenne && *ligne.moyenne < NoteDeReussite;
    const bool coloree = (index.column() == ColonneMoyenne && moyenneSousLaBarre) ||
                         (index.column() == ColonneSousLaBarre && ligne.sousLaBarre > 0);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColonneTheme:
            return LibelleCourtTheme(index.row());
        case ColonneEleves:
            return ligne.eleves;
        case ColonneMoyenne:
            // Cutting the decimals keeps the sign in step with the colour: 75.9 becomes 75, still
            // below 76, where rounding up would show a pass.
            return ligne.moyenne ? SigneResultat(int(*ligne.moyenne)) + QLatin1Char(' ') +
                                       TexteMoyenne(*ligne.moyenne)
                                 : QStringLiteral("—");
        case ColonneSousLaBarre:
            return ligne.sousLaBarre;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return index.column() == ColonneTheme ? LibelleLongTheme(index.row()) : QVariant();
    case Qt::TextAlignmentRole:
        return int(index.column() == ColonneTheme ? Qt::AlignLeft | Qt::AlignVCenter
                                                  : Qt::AlignCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return CouleurSousLaBarre(coloree, role);
    default:
        return {};
    }
}

QVariant TModeleSynthese::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::ToolTipRole && section == ColonneEleves)
        return QStringLiteral("Élèves affichés qui ont un résultat dans ce thème");
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColonneTheme:
        return QStringLiteral("Thème");
    case ColonneEleves:
        return QStringLiteral("Élèves");
    case ColonneMoyenne:
        return QStringLiteral("Moyenne");
    case ColonneSousLaBarre:
        return EnTeteSousLaBarre();
    default:
        return {};
    }
}

void TModeleSynthese::definir(const TSynthese& synthese)
{
    m_synthese = synthese;
    // The numbers of rows and columns are constants, so announcing changed cells is enough and no
    // model reset is needed.
    Q_EMIT dataChanged(index(0, 0), index(NombreThemesCartilo - 1, NombreColonnes - 1));
}
