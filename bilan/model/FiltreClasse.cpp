// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiltreClasse.h"

#include "FormatBilan.h"
#include "ModeleClasse.h"

namespace {
// Filters the pupils of a source model by class and search text, and sorts them for display.
// Changing either criterion makes the proxy test its rows again through filterAcceptsRow, while
// lessThan orders them by the source's sort role and then by name. Reading the shown pupils goes
// back through the proxy's own rows, so it follows both.
int comparerValeurs(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString)
        return ComparerNoms(a.toString(), b.toString());
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}
} // namespace

TFiltreClasse::TFiltreClasse(TModeleClasse& modele, QObject* parent)
    : QSortFilterProxyModel(parent), m_modele(modele)
{
    setSourceModel(&modele);
    setSortRole(TModeleClasse::RoleTri);
    setDynamicSortFilter(true);
}

void TFiltreClasse::definirClasse(const QString& classe)
{
    if (classe == m_classe)
        return;
    m_classe = classe;
    invalidateRowsFilter();
}

void TFiltreClasse::definirRecherche(const QString& texte)
{
    if (texte == m_recherche)
        return;
    m_recherche = texte;
    invalidateRowsFilter();
}

QList<const TEleve*> TFiltreClasse::elevesAffiches() const
{
    // The pointers refer to the model's own pupils, so they must not outlive them.
    QList<const TEleve*> eleves;
    eleves.reserve(rowCount());
    for (int ligne = 0; ligne < rowCount(); ++ligne)
        eleves.append(&eleve(index(ligne, 0)));
    return eleves;
}

const TEleve& TFiltreClasse::eleve(const QModelIndex& index) const
{
    // A row here is a position after sorting and filtering, so it must be mapped before the model
    // can use it.
    return m_modele.eleve(mapToSource(index).row());
}

bool TFiltreClasse::filterAcceptsRow(int ligneSource, const QModelIndex&) const
{
    const TEleve& e = m_modele.eleve(ligneSource);
    if (!m_classe.isEmpty() && e.classe != m_classe)
        return false;
    return NomContient(e, m_recherche);
}

// For a descending sort the proxy puts the greater row first, so the fixed rules must be turned
// round with the order. With a value on the left and none on the right, descending returns false:
// the empty one counts as less and still comes last.
bool TFiltreClasse::lessThan(const QModelIndex& gauche, const QModelIndex& droite) const
{
    const QVariant a = gauche.data(sortRole());
    const QVariant b = droite.data(sortRole());
    const bool croissant = sortOrder() == Qt::AscendingOrder;
    // Untried themes last, whichever way the column is sorted.
    if (a.isValid() != b.isValid())
        return a.isValid() == croissant;
    if (a.isValid())
        if (const int c = comparerValeurs(a, b))
            return c < 0;
    // Ties in name order, in whichever direction is asked for.
    const int c = ComparerEleves(m_modele.eleve(gauche.row()), m_modele.eleve(droite.row()));
    return croissant ? c < 0 : c > 0;
}
