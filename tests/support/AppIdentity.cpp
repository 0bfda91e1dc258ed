// Every test program runs under the program's own name and organisation, as main() sets them:
// window titles, message box captions and the settings store's path are made from them.
#include <QCoreApplication>

namespace {

void takeTheProgramsName()
{
  QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
  QCoreApplication::setOrganizationName(QStringLiteral("Ostrelle"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(takeTheProgramsName)
