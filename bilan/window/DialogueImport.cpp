// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueImport.h"

#include "ui_DialogueImport.h"

#include <QDir>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <array>
#include <commun/RapportErreur.h>
#include <scores/store/CheminAffichable.h>

namespace {
// Shows an import plan as a table, lets the codes of the new pupils be edited, and applies the
// plan on request. The plan is the one source of truth: remplir() copies it into the cells, and
// codeModifie() sends an edited code to it, then writes back the code it holds. Row i of the table
// is line i of the plan, so the table must not be sorted. m_remplissage marks the changes made by
// the code itself, which must not be taken for the teacher's.
QString texteAction(TActionImport action)
{
    switch (action) {
    case TActionImport::Nouveau:
        return QStringLiteral("nouvel élève");
    case TActionImport::DejaLa:
        return QStringLiteral("déjà là");
    case TActionImport::Illisible:
        // Shares the return after the switch, which also covers a value outside the enumeration.
        // Without a default, a compiler can point out a new action that has no text here.
        break;
    }
    return QStringLiteral("ligne illisible");
}

// For a line that cannot be read, the reason; otherwise the texts that differ between the list and
// the score file. A surname «Martinez» kept as «Marti» gives «nom coupé en « Marti »». Empty when
// nothing was cut.
QString remarque(const TLigneImport& ligne)
{
    if (ligne.action == TActionImport::Illisible)
        return ligne.raison;
    QStringList coupes;
    const std::array<std::array<QString, 3>, 3> champs = {
        {{QStringLiteral("nom"), ligne.nom, ligne.nomFiche},
         {QStringLiteral("prénom"), ligne.prenom, ligne.prenomFiche},
         {QStringLiteral("classe"), ligne.classe, ligne.classeFiche}}};
    for (const auto& [quoi, liste, fiche] : champs)
        if (liste != fiche)
            coupes << QStringLiteral("%1 coupé en « %2 »").arg(quoi, fiche);
    return coupes.join(QStringLiteral(", "));
}

// The table takes ownership of the cell when setItem() is called. The flags are set outright, so a
// cell is read-only unless `modifiable` is true.
QTableWidgetItem* cellule(const QString& texte, bool modifiable = false)
{
    auto* item = new QTableWidgetItem(texte);
    Qt::ItemFlags drapeaux = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (modifiable)
        drapeaux |= Qt::ItemIsEditable;
    item->setFlags(drapeaux);
    return item;
}
} // namespace

TDialogueImport::TDialogueImport(const QString& dossier, const QString& liste, TPlanImport plan,
                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueImport>()), m_dossier(dossier),
      m_liste(liste), m_plan(std::move(plan))
{
    ui->setupUi(this);
    ui->TableImport->setColumnCount(NombreColonnes);
    // These labels follow the order of TColonne.
    ui->TableImport->setHorizontalHeaderLabels({QStringLiteral("Ligne"), QStringLiteral("Action"),
                                                QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                                QStringLiteral("Classe"), QStringLiteral("Code"),
                                                QStringLiteral("Remarque")});
    ui->TableImport->verticalHeader()->hide();
    ui->TableImport->horizontalHeader()->setStretchLastSection(true);
    ui->TableImport->setWordWrap(true);
    remplir();
    connect(ui->TableImport, &QTableWidget::itemChanged, this,
            EnSurete(this, &TDialogueImport::codeModifie));
    connect(ui->BoutonCreer, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueImport::creerFiches));
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

TDialogueImport::~TDialogueImport() = default;

void TDialogueImport::remplir()
{
    m_remplissage = true;
    const QList<TLigneImport>& lignes = m_plan.lignes();
    // The rows must exist before setItem() can place a cell in them.
    ui->TableImport->setRowCount(int(lignes.size()));
    for (int i = 0; i < lignes.size(); ++i) {
        const TLigneImport& l = lignes[i];
        ui->TableImport->setItem(i, ColonneLigne, cellule(QString::number(l.ligne)));
        ui->TableImport->setItem(i, ColonneAction, cellule(texteAction(l.action)));
        ui->TableImport->setItem(i, ColonneNom, cellule(l.nom));
        ui->TableImport->setItem(i, ColonnePrenom, cellule(l.prenom));
        ui->TableImport->setItem(i, ColonneClasse, cellule(l.classe));
        // Only a new pupil's code can be edited.
        ui->TableImport->setItem(i, ColonneCode,
                                 cellule(l.code, l.action == TActionImport::Nouveau));
        QTableWidgetItem* note = cellule(remarque(l));
        note->setToolTip(note->text());
        ui->TableImport->setItem(i, ColonneRemarque, note);
    }
    // The remark takes the room left and wraps; the other columns fit their texts.
    for (int colonne = 0; colonne < ColonneRemarque; ++colonne)
        ui->TableImport->resizeColumnToContents(colonne);
    // After the columns: the height of a wrapped text depends on the width it was given.
    ui->TableImport->resizeRowsToContents();
    m_remplissage = false;
    resumer();
}

void TDialogueImport::resumer()
{
    ui->LabelListe->setText(
        QStringLiteral("« %1 » (%2) vers le dossier « %3 » : %4 nouvel(s) élève(s), %5 déjà "
                       "là, %6 ligne(s) illisible(s).")
            .arg(CheminAffichable(m_liste), NomFormat(m_plan.format()), CheminAffichable(m_dossier))
            .arg(m_plan.nombre(TActionImport::Nouveau))
            .arg(m_plan.nombre(TActionImport::DejaLa))
            .arg(m_plan.nombre(TActionImport::Illisible)));
    // Without a new pupil there is no file to create.
    ui->BoutonCreer->setEnabled(m_plan.nombre(TActionImport::Nouveau) > 0);
}

void TDialogueImport::codeModifie(QTableWidgetItem* item)
{
    // itemChanged also comes for cells written by the code; without this test, the setText() below
    // would call this method again.
    if (m_remplissage || item->column() != ColonneCode)
        return;
    const int index = item->row();
    const QString voulu = item->text().trimmed();
    const QString refus = m_plan.refusCode(index, voulu);
    m_remplissage = true;
    if (refus.isEmpty()) {
        m_plan.changerCode(index, voulu);
        ui->LabelCode->setText(
            QStringLiteral("Code changé : %1.").arg(m_plan.lignes()[index].code));
    } else {
        ui->LabelCode->setText(
            refus + QStringLiteral(" Le code reste « %1 ».").arg(m_plan.lignes()[index].code));
    }
    // Done in both cases: spaces typed around a good code disappear, and a refused code gives way
    // to the former one.
    item->setText(m_plan.lignes()[index].code);
    m_remplissage = false;
}

void TDialogueImport::creerFiches()
{
    // Kept before accept(), since the caller reads resultat() once the dialog has closed.
    m_resultat = AppliquerImport(m_dossier, m_plan);
    accept();
}
