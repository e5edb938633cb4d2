# peer.awk - the same job in awk, for well-formed decimal and hexadecimal pairs on CR LF lines
# (run with LC_ALL=C).
BEGIN {
  RS = "\r\n"
  printf "\215\305\221\345\214\366\226\361\220\224\r\n"
  printf "\202\121\202\302\202\314\220\224\202\306\202\265\202\304 0 0 \202\360\223\374\202\352\202\351\202\334\202\305\214\112\202\350\225\324\202\265\216\300\215\163\202\265\202\334\202\267\r\n\r\n"
  prompt = "\202\121\202\302\202\314\220\256\220\224 [m n] ? "
  printf "%s", prompt
}
# Decimal, or hexadecimal after $, x, X, 0x or 0X as the 32-bit value with those bits.
function number(token,    start, bits, i) {
  start = token ~ /^0[xX]/ ? 3 : token ~ /^[$xX]/ ? 2 : 0
  if (start == 0) return token + 0
  bits = 0
  for (i = start; i <= length(token); i++)
    bits = bits * 16 + index("0123456789abcdef", tolower(substr(token, i, 1))) - 1
  return bits >= 2147483648 ? bits - 4294967296 : bits
}
{
  m = number($1); n = number($2)
  if (m == 0 && n == 0) exit
  a = m < 0 ? -m : m; b = n < 0 ? -n : n
  while (b > 0) { r = a % b; a = b; b = r }
  printf "%d \202\306%d \202\314\215\305\221\345\214\366\226\361\220\224\202\315%d \202\305\202\267\r\n\r\n%s", m, n, a, prompt
}
