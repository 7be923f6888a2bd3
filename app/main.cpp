#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "ui/application.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setUpApplication();

    ui::MessageBoxReporter reporter(ui::TForm1::kTitle);
    ui::TForm1 form(reporter);
    reporter.setParent(&form);

    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    form.show();
    return QApplication::exec();
}
