# Writes the upper-case SHA-256 of FILE into DIGEST, as the device API host publishes it.
file(SHA256 ${FILE} digest)
string(TOUPPER ${digest} digest)
file(WRITE ${DIGEST} ${digest})
