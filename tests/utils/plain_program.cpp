// A program for the version tests to read, built with or without a version
// resource of its own; it is never run.

int main() {
    return 0;
}
