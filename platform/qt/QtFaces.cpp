#include "platform/qt/QtFaces.h"

#include <QFont>
#include <QString>

namespace
{

struct TFaceSubstitute {
    const char* windowsFace;
    const char* linuxFace;
};

const TFaceSubstitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},    // the dialog font
    {"Times New Roman", "Liberation Serif"}, // the proportional page face
    {"Courier New", "Liberation Mono"},      // the fixed page face
};

} // namespace

void InstallLinuxFaces()
{
    for (const TFaceSubstitute& s : kSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.windowsFace),
                                  QString::fromLatin1(s.linuxFace));
}
