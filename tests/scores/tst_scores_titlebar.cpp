// SPDX-License-Identifier: GPL-3.0-or-later
// The title bars of the pupil dialogs as an X11 window manager is told to draw them: the
// identification and the registration show only their title, the list its close box too.
#include "OutilsDialogues.h"

#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <scores/dialogs/CodeElev.h>
#include <scores/dialogs/Inscrip.h>
#include <scores/dialogs/Listcode.h>
#include <xcb/xcb.h>

namespace {

// The Motif hints, as window managers read them.
constexpr quint32 IndicesFonctions = 1;
// The first word of the property says which of the following words count, so the functions and
// decorations fields mean something only when their own bit is set there.
constexpr quint32 IndicesDecorations = 2;
// This bit reverses the meaning of the others: when it is set, the remaining function bits name
// what is taken away.
constexpr quint32 FonctionTout = 1;
constexpr quint32 FonctionReduire = 8;
constexpr quint32 FonctionAgrandir = 16;
constexpr quint32 FonctionFermer = 32;
constexpr quint32 DecorationTitre = 8;
constexpr quint32 DecorationReduire = 32;
constexpr quint32 DecorationAgrandir = 64;

// The first three 32-bit words of the property, in their order there. They stay zero when nothing
// could be read, and the test then fails on its first flag check.
struct TIndicesMotif
{
    quint32 drapeaux = 0;
    quint32 fonctions = 0;
    quint32 decorations = 0;
};

// Asks the X server for the property on the window and waits for each reply. The atom is looked up
// without being created. If nobody has defined it, the server returns atom 0, the property request
// fails with a null reply, and the zeros are returned.
TIndicesMotif LireIndicesMotif(QWidget* fenetre)
{
    // The native interface is null on other platforms; initTestCase() skips the tests there before
    // this is reached.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11->connection();
    const char nom[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atome = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, true, std::strlen(nom), nom), nullptr);
    TIndicesMotif indices;
    if (!atome)
        return indices;
    // Offset 0 and length 5 count 32-bit units, whereas the length tested below is in bytes: three
    // words need at least 12.
    xcb_get_property_reply_t* propriete =
        xcb_get_property_reply(connexion,
                               xcb_get_property(connexion, false, xcb_window_t(fenetre->winId()),
                                                atome->atom, XCB_ATOM_ANY, 0, 5),
                               nullptr);
    std::free(atome);
    if (propriete && xcb_get_property_value_length(propriete) >= int(3 * sizeof(quint32))) {
        // The values lie inside the reply, so they have to be copied before it is freed.
        const auto* valeurs = static_cast<const quint32*>(xcb_get_property_value(propriete));
        indices = {valeurs[0], valeurs[1], valeurs[2]};
    }
    std::free(propriete);
    return indices;
}

} // namespace

class TestBarresDeTitre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the test functions that follow it too.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Needs an X11 display (run under xvfb-run with QT_QPA_PLATFORM=xcb).");
    }

    void boutonsDeLaBarreDeTitre_data()
    {
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<bool>("fermeture");
        QTest::newRow("identification") << "CodeEleveForm" << false;
        QTest::newRow("registration") << "InscriptionForm" << false;
        QTest::newRow("list of codes") << "ListeCodesForm" << true;
    }
    void boutonsDeLaBarreDeTitre()
    {
        QFETCH(QString, dialogue);
        QFETCH(bool, fermeture);
        TDossiersDeTest dossiers;
        TRegistre registre;
        registre.DossierScores = dossiers.dossierScores();
        const TContexteDialogues contexte{registre, AfficherMessage, {}};
        // Declared last, so the dialog is destroyed before the context, the registry and the test
        // folders. Any name not matched below opens TListeCodesForm, so a row for another dialog
        // needs its own branch.
        std::unique_ptr<QDialog> fenetre;
        if (dialogue == QLatin1String("CodeEleveForm"))
            fenetre = std::make_unique<TCodeEleveForm>(contexte);
        else if (dialogue == QLatin1String("InscriptionForm"))
            fenetre = std::make_unique<TInscriptionForm>(contexte);
        else
            fenetre = std::make_unique<TListeCodesForm>(contexte);
        // The property is read only once the window is exposed, when the native window exists and
        // its hints have been sent.
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

        const TIndicesMotif indices = LireIndicesMotif(fenetre.get());
        // Without the functions flag a window manager offers every button.
        QVERIFY(indices.drapeaux & IndicesFonctions);
        QVERIFY(!(indices.fonctions & FonctionTout));
        QVERIFY(!(indices.fonctions & FonctionReduire));
        QVERIFY(!(indices.fonctions & FonctionAgrandir));
        // The masked value is 32 or 0; the cast makes it comparable with the expected bool.
        QCOMPARE(bool(indices.fonctions & FonctionFermer), fermeture);
        QVERIFY(indices.drapeaux & IndicesDecorations);
        QVERIFY(indices.decorations & DecorationTitre);
        QVERIFY(!(indices.decorations & (DecorationReduire | DecorationAgrandir)));
    }
};

CARTILO_TEST_MAIN_QUORVEL(TestBarresDeTitre)
#include "tst_scores_titlebar.moc"
