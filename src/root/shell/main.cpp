#include "shell/entry.h"

int main(int argc, char** argv) {
    return krolan::GameMain(argc, argv);
}
