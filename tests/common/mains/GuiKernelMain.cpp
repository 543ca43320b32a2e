// main() of the GUI tests that need the framework's kernel.
#include "common/mains/ListOnly.h"

#include "common/GuiKernelMain.h"

int main(int argc, char** argv)
{
    if (orvtest::onlyListsTests(argc, argv))
        return orvtest::listTests(argc, argv);
    return orvtest::runWithGuiKernel(argc, argv);
}
