/*
 * Passes the arguments to runWithGuiKernel, whose result becomes the exit code.
 */
#include "common/GuiKernelMain.h"

int main(int argc, char** argv)
{
    return orvtest::runWithGuiKernel(argc, argv);
}
