#include "shell/entry.h"

int main() {
    return krolan::GameMain();
}
