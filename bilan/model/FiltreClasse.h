// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class table as the teacher sorts and filters it: by class, by a part of a name or code
// (case and accents ignored), sorted by any column. Untried themes sort last in either order,
// and equal values keep the pupils in name order.

#include <QList>
#include <QSortFilterProxyModel>

class TModeleClasse;
struct TEleve;

class TFiltreClasse : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TFiltreClasse(TModeleClasse& modele, QObject* parent = nullptr);

    // Empty: every class.
    void definirClasse(const QString& classe);
    void definirRecherche(const QString& texte);
    QString classe() const { return m_classe; }
    QString recherche() const { return m_recherche; }

    // The pupils shown, in the order shown.
    QList<const TEleve*> elevesAffiches() const;
    const TEleve& eleve(const QModelIndex& index) const;

protected:
    bool filterAcceptsRow(int ligneSource, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& gauche, const QModelIndex& droite) const override;

private:
    TModeleClasse& m_modele;
    QString m_classe;
    QString m_recherche;
};
