// main() of the GUI tests that need the framework's kernel.
#include "common/GuiKernelMain.h"

int main(int argc, char** argv)
{
    return orvtest::runWithGuiKernel(argc, argv);
}
