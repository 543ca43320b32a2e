// The start-up floor of a program on Qt Core: it loads the library (and nothing of ours), makes a
// file information of its argument and exits; 0 when that is a folder. startup.sh times it next
// to search_bench, find and fd.
//   qt_floor ROOT
#include <QFileInfo>
#include <QString>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    return QFileInfo(QString::fromLocal8Bit(argv[1])).isDir() ? 0 : 1;
}
