// Placeholder until the generator lands: writes nothing yet.
int main() { return 0; }
