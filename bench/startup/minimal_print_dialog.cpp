// minimal_print_dialog: the smallest Qt program that shows Qt's own print dialog for a
// queue, the reference of qt_first_frame.sh.
//
//   minimal_print_dialog QUEUE
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPrinter printer;
    if (argc > 1) printer.setPrinterName(QString::fromLocal8Bit(argv[1]));
    QPrintDialog dialog(&printer);
    dialog.show();
    return app.exec();
}
