#include "monkey/Monkey.h"

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void Usage() {
    std::cerr
        << "usage: monkey [--minutes N | --actions N] [--seed S] [--replay LOG [--drop STEPS]]\n"
           "              [--log LOG] [--config DIR] [--scratch DIR] [--verbose]\n";
}

// Messages of Qt; a broken model, as QAbstractItemModelTester reports it,
// fails the run.
TMonkey* monkey = nullptr;
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string line = text.toStdString();
    std::cerr << "qt: " << line << '\n';
    // A warning goes into the log as well, at the step it came in, unless it
    // is the offscreen platform telling what it cannot do.
    if (monkey && type == QtWarningMsg && line.rfind("This plugin does not support", 0) != 0)
        monkey->Decide.Note("qt: " + line);
    const std::string category = context.category ? context.category : "";
    if (monkey && (category.find("modeltest") != std::string::npos ||
                   line.find("FAIL!") != std::string::npos))
        monkey->Fail("a grid model is broken", line);
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    TMonkeyOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--minutes")
            options.minutes = std::stod(value());
        else if (arg == "--actions")
            options.actions = std::stol(value());
        else if (arg == "--seed")
            options.seed = std::stoull(value());
        else if (arg == "--replay")
            options.replay = value();
        else if (arg == "--drop") {
            // Steps left out of the replay: "3,10-20".
            std::stringstream list(value());
            std::string part;
            while (std::getline(list, part, ',')) {
                const auto dash = part.find('-');
                const long from = std::stol(part.substr(0, dash));
                const long to = dash == std::string::npos ? from : std::stol(part.substr(dash + 1));
                for (long step = from; step <= to; ++step)
                    options.drop.insert(step);
            }
        } else if (arg == "--log")
            options.log = value();
        else if (arg == "--config")
            options.config = value();
        else if (arg == "--scratch")
            options.scratch = value();
        else if (arg == "--verbose")
            options.verbose = true;
        else {
            Usage();
            return 2;
        }
    }
    if (!options.replay.empty()) {
        // The seed of the log, so that the run's notes say which it was.
        std::ifstream in(options.replay);
        std::string word;
        in >> word >> word >> word >> options.seed;
    }
    if (options.scratch.empty())
        options.scratch = "monkey-" + std::to_string(options.seed);
    if (options.log.empty())
        options.log = options.scratch + ".log";

    TMonkey run(options);
    if (!run.Prepare())
        return 2;
    // Nothing outside the scratch folder is touched: the bar layout and the
    // help's settings go to a home of the run's own.
    for (const char* var :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setenv(var, (run.HomeDir + var).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    monkey = &run;
    qInstallMessageHandler(OnQtMessage);
    return run.Run();
}
