// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's window on a folder, as the teacher opens it: the time from its creation
// to its first full table, and the longest the window's event loop went without answering,
// while the class is read and during the regular looks that follow.
//   bench_bilan_fenetre DOSSIER [LOOKS]
// Prints «fenetre-s S attente-max-lecture-ms A attente-max-releves-ms B» (LOOKS looks, 1 by
// default). Run it offscreen or under Xvfb (tests/partage/mesurer.sh runs it on the share).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <bilan/model/SuiviDossier.h>
#include <bilan/window/FenetreBilan.h>
#include <cstdio>
#include <memory>

namespace {
// How often the event loop is asked to answer: far below what a teacher would notice.
constexpr int Pouls = 10;
// A look is taken every IntervalleReleveMs; this much more lets the last one end.
constexpr int MargeReleveMs = 1000;

// The longest gap between two beats of a timer, since the last reset.
class TPouls
{
public:
    TPouls()
    {
        m_battement.setInterval(Pouls);
        QObject::connect(&m_battement, &QTimer::timeout,
                         [this] { m_plusLongue = std::max(m_plusLongue, m_depuis.restart()); });
        m_depuis.start();
        m_battement.start();
    }

    qint64 Reprendre()
    {
        const qint64 plusLongue = std::max(m_plusLongue, m_depuis.restart());
        m_plusLongue = 0;
        return plusLongue;
    }

private:
    QTimer m_battement;
    QElapsedTimer m_depuis;
    qint64 m_plusLongue = 0;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fputs("usage: bench_bilan_fenetre DOSSIER [LOOKS]\n", stderr);
        return 2;
    }
    const int releves = arguments.size() == 3 ? arguments[2].toInt() : 1;
    QElapsedTimer chrono;
    chrono.start();
    TPouls pouls;
    auto fenetre = std::make_unique<TFenetreBilan>(arguments[1]);
    fenetre->show();
    double secondes = 0;
    qint64 attenteLecture = 0;
    QObject::connect(&fenetre->suivi(), &TSuiviDossier::dossierLu, [&] {
        secondes = double(chrono.nsecsElapsed()) / 1e9;
        attenteLecture = pouls.Reprendre();
        QTimer::singleShot(releves * TSuiviDossier::IntervalleReleveMs + MargeReleveMs,
                           &application, &QApplication::quit);
    });
    application.exec();
    const qint64 attenteReleves = pouls.Reprendre();
    std::printf("fenetre-s %.3f attente-max-lecture-ms %lld attente-max-releves-ms %lld\n",
                secondes, static_cast<long long>(attenteLecture),
                static_cast<long long>(attenteReleves));
    return 0;
}
