// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class overview's window: the folder in use, filters by class and name, the class table
// sorted by any column, the theme rows of the pupils shown, the unreadable files, and the
// buttons for a pupil's detail, the CSV export, printing and the PDF report. It follows the
// folder while it is open and never writes to it.

#include "DetailEleve.h"
#include "DialogueFiches.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <bilan/model/Periode.h>
#include <commun/BoiteMessage.h>
#include <functional>
#include <memory>

class QDialog;
class QPrinter;
class QSortFilterProxyModel;
class TFiltreClasse;
class TModeleClasse;
class TModeleErreurs;
class TModeleSynthese;
class TSuiviDossier;
struct TContenuBilan;

namespace Ui {
class FenetreBilan;
}

// The window's questions to the teacher, replaced by tests.
struct TDialoguesBilan
{
    // A folder to read, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& depart)> choisirDossier;
    // A file to write, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& titre, const QString& proposition,
                          const QString& filtre)>
        choisirFichier;
    // Sets up the printer; false when cancelled.
    std::function<bool(QWidget* parent, QPrinter& imprimante)> choisirImprimante;
    // The worksheets to print, for `affiches` pupils shown and whether one is selected; nothing
    // when cancelled.
    std::function<std::optional<TChoixFiches>(QWidget* parent, int affiches, bool selection)>
        choisirFiches;
    TFonctionMessage message;
    // A class list to import, or empty when cancelled.
    std::function<QString(QWidget* parent)> choisirListe;
    // Runs one of the window's dialogs (import, cards) modally.
    std::function<int(QDialog& dialogue)> executer;
    // The day the period is counted from.
    std::function<QDate()> aujourdhui = [] { return QDate::currentDate(); };

    static TDialoguesBilan standard();
};

class TFenetreBilan : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFenetreBilan(const QString& dossier,
                           TDialoguesBilan dialogues = TDialoguesBilan::standard(),
                           QWidget* parent = nullptr);
    ~TFenetreBilan() override;

    void ouvrirDossier(const QString& dossier);
    // Wide enough for every column when the screen has room, never larger than the screen.
    void dimensionnerPour(const QRect& ecranDisponible);
    QString dossier() const;

    TModeleClasse& modele() const { return *m_modele; }
    TFiltreClasse& filtre() const { return *m_filtre; }
    TSuiviDossier& suivi() const { return *m_suivi; }
    TModeleErreurs& modeleErreurs() const { return *m_erreurs; }
    // The open detail, if any.
    TDetailEleve* detail() const { return m_detail; }

    // What the report and the CSV hold: the pupils shown, in the order shown.
    TContenuBilan contenuAffiche() const;

public Q_SLOTS:
    void choisirDossier();
    void voirEleve();
    void exporterCsv();
    void imprimer();
    void enregistrerPdf();
    void fichesExercices();
    void pagesParents();
    void importerListe();
    void imprimerCartes();
    void corrigerEleve();
    void renommerClasse();
    void fusionnerEleves();
    void archiverEleve();
    void voirArchives();
    void reglerClasse();

protected:
    void showEvent(QShowEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void preparerTable();
    void preparerErreurs();
    // The class table's ten rows first, then the unreadable files.
    void repartirSeparation();
    int hauteurDixLignes() const;
    void actualiserErreurs();
    void apresActualisation();
    void actualiserClasses();
    void actualiserSynthese();
    void actualiserIllisibles();
    void actualiserNombre();
    void choisirPeriode();
    TPeriode periode() const;
    void ouvrirDetail(const QModelIndex& index);
    bool ecrireFichier(const QString& chemin, const QByteArray& octets, const QString& titre);
    void imprimerSur(QPrinter& imprimante);
    QString proposition(const QString& extension) const;

    std::unique_ptr<Ui::FenetreBilan> ui;
    TDialoguesBilan m_dialogues;
    std::unique_ptr<TModeleClasse> m_modele;
    std::unique_ptr<TFiltreClasse> m_filtre;
    std::unique_ptr<TModeleSynthese> m_synthese;
    std::unique_ptr<TSuiviDossier> m_suivi;
    std::unique_ptr<TModeleErreurs> m_erreurs;
    std::unique_ptr<QSortFilterProxyModel> m_triErreurs;
    QPointer<TDetailEleve> m_detail;
};
