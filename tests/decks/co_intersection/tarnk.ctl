message.out
intersection.inp
intersection.met
work1.tmp
work2.tmp
intersection.out
intersection.lnk
intersection.csv
